#!/usr/bin/env python3
# Sums the main-window benchmark's stack samples (ORVANTA_PROFILE) per
# function: how many samples each function was on the stack in (inclusive),
# and how many had it as the innermost function of the program itself (its
# own code and the system calls it made), with the share of all samples.
#   bench/start_profile.py <samples file> <main_window_bench.exe> [rows]
import collections, subprocess, sys

samples_file, exe = sys.argv[1], sys.argv[2]
rows = int(sys.argv[3]) if len(sys.argv) > 3 else 60
exe_name = exe.replace("\\", "/").split("/")[-1].lower()
samples = [line.split() for line in open(samples_file, errors="replace") if line.strip()]
base = int(subprocess.run(["x86_64-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True)
           .stdout.split("ImageBase")[1].split()[0], 16)

offsets = sorted({int(f.split("+0x")[1], 16) for s in samples for f in s if f.lower().startswith(exe_name + "+")})
names = {}
if offsets:
    out = subprocess.run(["x86_64-w64-mingw32-addr2line", "-f", "-C", "-e", exe] + [hex(base + o) for o in offsets],
                         capture_output=True, text=True).stdout.splitlines()
    for i, o in enumerate(offsets):
        names[o] = out[2 * i][:140]

def name(frame):
    module, offset = frame.split("+0x")
    if module.lower() == exe_name:
        return names.get(int(offset, 16), frame)
    return "[" + module + "]"

inclusive, own, leaf = collections.Counter(), collections.Counter(), collections.Counter()
for s in samples:
    frames = [name(f) for f in s]
    for n in set(frames):
        inclusive[n] += 1
    leaf[frames[0] if frames else "?"] += 1
    own[next((n for n in frames if not n.startswith("[")), "?")] += 1
total = max(1, len(samples))
print("%d samples" % len(samples))
for title, counter in (("innermost function of the program", own), ("innermost frame", leaf),
                       ("on the stack", inclusive)):
    print("\n== %s" % title)
    for n, c in counter.most_common(rows):
        print("%6d %5.1f%%  %s" % (c, 100.0 * c / total, n))
