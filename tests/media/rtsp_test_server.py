#!/usr/bin/python3
# rtsp_test_server.py: Debian's GStreamer RTSP server serving a live SMPTE
# test pattern as H.264 at rtsp://ADDRESS:PORT/main, the real peer of the
# player's tests.
#   rtsp_test_server.py ADDRESS PORT WIDTH HEIGHT READY_FILE STOP_FILE [LIFETIME]
# Writes its process id into READY_FILE (in one rename) once it listens, and
# ends when STOP_FILE appears or after LIFETIME seconds (default 120). When
# the port is still held (a server of the run before is ending), it tries
# again for up to 10 seconds.
import os
import sys
import time

import gi
gi.require_version('Gst', '1.0')
gi.require_version('GstRtspServer', '1.0')
from gi.repository import GLib, Gst, GstRtspServer

address, port, width, height, ready, stop = sys.argv[1:7]
lifetime = int(sys.argv[7]) if len(sys.argv) > 7 else 120

Gst.init(None)
server = GstRtspServer.RTSPServer()
server.set_address(address)
server.set_service(port)
factory = GstRtspServer.RTSPMediaFactory()
factory.set_shared(True)
factory.set_launch(
    '( videotestsrc is-live=true pattern=smpte ! video/x-raw,width=%s,height=%s,framerate=25/1 '
    '! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 '
    '! rtph264pay name=pay0 pt=96 config-interval=1 )' % (width, height))
server.get_mount_points().add_factory('/main', factory)
# A server of an earlier run may still be letting the port go: try again
# for a while rather than failing the next run.
deadline = time.monotonic() + 10
while server.attach(None) == 0:
    if time.monotonic() > deadline:
        sys.exit(1)
    time.sleep(0.2)

loop = GLib.MainLoop()


def watch():
    if os.path.exists(stop):
        loop.quit()
        return False
    return True


GLib.timeout_add(200, watch)
GLib.timeout_add_seconds(lifetime, loop.quit)
with open(ready + '.tmp', 'w') as f:
    f.write(str(os.getpid()))
os.rename(ready + '.tmp', ready)
loop.run()
