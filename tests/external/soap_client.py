#!/usr/bin/python3
"""A SOAP client of the wall-control web service, for the tests.

Usage: soap_client.py JOB RESULT HOST PORT

Reads the job (one step a line, fields separated by tabs, values
percent-encoded), runs it against HOST:PORT over plain sockets and writes one
record per step to RESULT. RESULT is created by a rename once everything ran,
so a test that runs under Wine (which cannot wait for a Linux process) can
wait for the file instead.

Steps:
  call OPERATION [CHILD[=VALUE]]...  POST a SOAP 1.1 envelope: the operation
                                     element with its children in the order
                                     given; CHILD without "=" is an empty
                                     element
  call12 OPERATION [CHILD[=VALUE]]... the same as a SOAP 1.2 envelope
  post BODY                          POST the body as it is
  get PATH                           GET the path
  fuzz COUNT SEED                    COUNT malformed requests made from the
                                     mutation table; one summary record
  idle COUNT                         open COUNT connections that send nothing
  partial COUNT                      open COUNT connections that send the
                                     first half of a request and no more
  trickle SECONDS                    send a request one byte every SECONDS
                                     until it is sent or the server closes;
                                     the body says "sent=BYTES"
  slow DELAY SECONDS                 connect, wait DELAY, then send a request
                                     one byte every SECONDS, watching for the
                                     server's close meanwhile; the body says
                                     "closed=MS" (milliseconds from connecting),
                                     "refused=MS" (a 503 came) or "answered"
  busy CLIENTS SECONDS [RESETTERS]   CLIENTS clients each sending moveWindow
                                     requests on a kept-alive connection
                                     without a pause for SECONDS; a connection
                                     closed without an answer is opened again
                                     and the request sent again; the body says
                                     "answered=A refused=R closed=C other=O
                                     connects=N slowconnects=S" (refused:
                                     status 503; slow: a connect that took a
                                     second or more); beside them
                                     RESETTERS processes each open connections
                                     and reset them (a zero linger) without a
                                     pause ("resets=N": the connections they
                                     made)
  deadlines CLIENTS SECONDS TIMEOUT [fresh] [closers=N]
                                     CLIENTS clients each sending moveWindow
                                     requests on a kept-alive connection
                                     (fresh: a new one for each request)
                                     without a pause for SECONDS, each with a
                                     window id of its own ("<N>A"), giving up
                                     on a request after TIMEOUT seconds from
                                     its sending without its answer; beside
                                     them N clients that connect and close
                                     without a pause; the body says
                                     "answered=A refused=R gaveup=G closed=C
                                     timedout=T unconnected=U second=S
                                     slowest=MS [closes=N] ids=N,N,..."
                                     (closed: given up on because the
                                     connection ended unanswered; timed out:
                                     no answer in time; unconnected: connects
                                     that failed; second: answered requests
                                     sent in the run's second half; ids: the
                                     numbers of the requests given up on,
                                     with "f" after those that were the first
                                     on their connection)
  reset COUNT                        open COUNT connections and close each at
                                     once with a zero linger (a reset), as
                                     fast as they can be made
  bloat KIND COUNT [chunked]         POST a moveWindow whose element holds
                                     COUNT attributes (KIND "attributes") or
                                     namespace declarations ("namespaces"),
                                     with a length or in chunks; the body
                                     ends with "ms=" and the milliseconds
                                     from connecting to the answer or the end
                                     of the connection
  kept COUNT [pipelined]             COUNT moveWindow requests on kept-alive
                                     connections, one after the other or all
                                     sent at once; the body says
                                     "answered=N connections=M"
  elapsed                            the milliseconds the previous step took
  sleep SECONDS
  release [SECONDS]                  count the idle and partial connections
                                     the server has closed (waiting up to
                                     SECONDS for it to close them), then
                                     close them
Record: "STATUS<TAB>CONTENT-TYPE<TAB>LENGTH<LF>" BODY "<LF>"; status 0 means
no answer, and the body says why.
"""
import os
import multiprocessing
import random
import resource
import select
import signal
import socket
import struct
import sys
import threading
import time
import urllib.parse

NAMESPACE = "http://tempuri.org/ns.xsd"
SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"


def escape(text):
    out = []
    for ch in text:
        if ch == "&":
            out.append("&amp;")
        elif ch == "<":
            out.append("&lt;")
        elif ch == ">":
            out.append("&gt;")
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append("&#%d;" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def envelope(operation, children, version=11):
    """children: list of (name, value or None for an empty element)."""
    env = SOAP12 if version == 12 else SOAP11
    inner = "".join("<%s/>" % n if v is None else "<%s>%s</%s>" % (n, escape(v), n) for n, v in children)
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" xmlns:ns="%s"><SOAP-ENV:Body>'
            '<ns:%s>%s</ns:%s></SOAP-ENV:Body></SOAP-ENV:Envelope>' % (env, NAMESPACE, operation, inner, operation))


def http_post(body, content_type="text/xml; charset=utf-8"):
    if isinstance(body, str):
        body = body.encode("utf-8")
    head = ("POST / HTTP/1.1\r\nHost: service\r\nContent-Type: %s\r\nContent-Length: %d\r\n"
            'SOAPAction: ""\r\nConnection: close\r\n\r\n' % (content_type, len(body)))
    return head.encode("ascii") + body


def kept_post(body):
    """A request that leaves the connection open (HTTP/1.1's default)."""
    body = body.encode("utf-8")
    head = ("POST / HTTP/1.1\r\nHost: service\r\nContent-Type: text/xml; charset=utf-8\r\n"
            'Content-Length: %d\r\nSOAPAction: ""\r\n\r\n' % len(body))
    return head.encode("ascii") + body


def chunked_post(body):
    body = body.encode("utf-8")
    head = ("POST / HTTP/1.1\r\nHost: service\r\nContent-Type: text/xml; charset=utf-8\r\n"
            'Transfer-Encoding: chunked\r\nSOAPAction: ""\r\nConnection: close\r\n\r\n')
    chunks = b"".join(b"%x\r\n%s\r\n" % (len(body[i:i + 4096]), body[i:i + 4096]) for i in range(0, len(body), 4096))
    return head.encode("ascii") + chunks + b"0\r\n\r\n"


def http_get(path):
    return ("GET %s HTTP/1.1\r\nHost: service\r\nConnection: close\r\n\r\n" % path).encode("latin-1")


def exchange(host, port, request, timeout=10.0, half_close=False):
    """Sends the request, reads until the server closes; (status, type, body).
    half_close: say at once that nothing more comes, so the server need not
    wait for the bytes a broken request still promises."""
    try:
        with socket.create_connection((host, port), timeout=timeout) as s:
            s.sendall(request)
            if half_close:
                s.shutdown(socket.SHUT_WR)
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
    except OSError as e:
        return 0, "", ("no answer: %s" % e).encode()
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    try:
        status = int(lines[0].split()[1])
    except (IndexError, ValueError):
        return 0, "", b"no answer: " + data[:200]
    ctype = ""
    for line in lines[1:]:
        key, _, value = line.partition(b":")
        if key.strip().lower() == b"content-type":
            ctype = value.strip().decode("latin-1")
    return status, ctype, body


def read_answer(s, pending):
    """Reads one answer of a kept-alive connection; (status, rest) or None
    when the server closed it first."""
    data = pending
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        key, _, value = line.partition(b":")
        if key.strip().lower() == b"content-length":
            length = int(value)
    while len(rest) < length:
        chunk = s.recv(65536)
        if not chunk:
            return None
        rest += chunk
    return int(head.split()[1]), rest[length:]


def kept(host, port, count, pipelined, pad=0):
    """pad: blanks after the XML declaration, to make each request that long
    more (several pipelined ones then arrive in reads larger than one may be)."""
    body = envelope("moveWindow", VALID)
    declaration_end = body.index("?>") + 2
    request = kept_post(body[:declaration_end] + " " * pad + body[declaration_end:])
    answered = connections = 0
    s = None
    pending = b""
    try:
        while answered < count:
            if s is None:
                s = socket.create_connection((host, port), timeout=10)
                connections += 1
                pending = b""
                if pipelined:
                    s.sendall(request * (count - answered))
            if not pipelined:
                s.sendall(request)
            got = read_answer(s, pending)
            if got is None:
                s.close()
                s = None
                continue
            status, pending = got
            if status != 200:
                break
            answered += 1
    except OSError as e:
        return 0, "", ("answered=%d connections=%d error=%s" % (answered, connections, e)).encode()
    finally:
        if s is not None:
            s.close()
    return 200, "text/plain", ("answered=%d connections=%d" % (answered, connections)).encode()


def bloat(host, port, kind, count, chunked):
    """One element swollen with attributes or namespace declarations; the
    server should refuse it at once: any status it answers, or the end of
    the connection, is recorded."""
    if kind == "attributes":
        extra = "".join(' a%d="%d"' % (i, i) for i in range(count))
    else:
        extra = "".join(' xmlns:n%d="urn:n%d"' % (i, i) for i in range(count))
    body = envelope("moveWindow", VALID).replace("<ns:moveWindow>", "<ns:moveWindow%s>" % extra)
    request = chunked_post(body) if chunked else http_post(body)
    began = time.monotonic()
    try:
        with socket.create_connection((host, port), timeout=10) as s:
            try:
                s.sendall(request)
            except OSError:
                pass
            data = b""
            try:
                while True:
                    chunk = s.recv(65536)
                    if not chunk:
                        break
                    data += chunk
            except OSError:
                pass
    except OSError as e:
        data = ("no answer: %s" % e).encode()
    ms = b" ms=%d" % round((time.monotonic() - began) * 1000)
    try:
        status = int(data.split(b"\r\n", 1)[0].split()[1])
    except (IndexError, ValueError):
        return 0, "", b"closed without an answer" + ms
    return status, "", data.partition(b"\r\n\r\n")[2] + ms


def trickle(host, port, seconds):
    request = http_post(envelope("moveWindow", VALID))
    sent = 0
    try:
        with socket.create_connection((host, port), timeout=10) as s:
            for byte in request:
                s.sendall(bytes([byte]))
                sent += 1
                time.sleep(seconds)
    except OSError:
        pass
    return 200, "text/plain", ("sent=%d of %d" % (sent, len(request))).encode()


def slow(host, port, delay, seconds):
    request = http_post(envelope("moveWindow", VALID))
    began = time.monotonic()
    try:
        with socket.create_connection((host, port), timeout=30) as s:
            time.sleep(delay)
            for byte in request:
                s.sendall(bytes([byte]))
                ready, _, _ = select.select([s], [], [], seconds)
                if ready:
                    data = s.recv(65536)
                    if data.startswith(b"HTTP/1.1 503"):
                        return 200, "text/plain", ("refused=%d" % round((time.monotonic() - began) * 1000)).encode()
                    if data:
                        return 200, "text/plain", b"answered"
                    break
    except OSError:
        pass
    return 200, "text/plain", ("closed=%d" % round((time.monotonic() - began) * 1000)).encode()


def busy_client(host, port, until, counts, lock):
    request = kept_post(envelope("moveWindow", VALID))
    mine = {"answered": 0, "refused": 0, "closed": 0, "other": 0, "connects": 0, "slowconnects": 0}
    s = None
    while time.monotonic() < until:
        try:
            if s is None:
                began = time.monotonic()
                s = socket.create_connection((host, port), timeout=30)
                mine["connects"] += 1
                # A connect that took a second or more had its first SYN
                # dropped (the service's listen queue was full).
                mine["slowconnects"] += time.monotonic() - began >= 0.9
            s.sendall(request)
            status, close = read_status(s)
            kind = "answered" if status == 200 else "refused" if status == 503 else "other"
            mine[kind] += 1
            if close or status != 200:
                s.close()
                s = None
        except (OSError, ValueError, IndexError):
            # Closed (or reset) before a whole answer came: sent again on a
            # new connection.
            mine["closed"] += 1
            if s is not None:
                s.close()
            s = None
    if s is not None:
        s.close()
    with lock:
        for key, value in mine.items():
            counts[key] += value


def read_status(s):
    """Reads one answer of a kept-alive connection; (status, close)."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            raise ConnectionError("closed")
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    length, close = 0, False
    for line in head.split(b"\r\n")[1:]:
        key, _, value = line.partition(b":")
        key = key.strip().lower()
        if key == b"content-length":
            length = int(value)
        elif key == b"connection" and value.strip().lower() == b"close":
            close = True
    while len(rest) < length:
        chunk = s.recv(65536)
        if not chunk:
            raise ConnectionError("closed")
        rest += chunk
    return int(head.split()[1]), close


def deadline_client(host, port, first, began, until, timeout, fresh, counts, gave_up, lock):
    mine = {"answered": 0, "refused": 0, "slowest": 0, "closed": 0, "timedout": 0, "unconnected": 0, "second": 0}
    mine_gave_up = []
    half = began + (until - began) / 2
    number = first
    s = None
    while time.monotonic() < until:
        number += 1
        children = [(n, "%dA" % number if n == "Winid" else v) for n, v in VALID]
        first = s is None
        try:
            if s is None:
                s = socket.create_connection((host, port), timeout=timeout)
        except OSError:
            # Not connected in time: nothing was sent.
            mine["unconnected"] += 1
            continue
        try:
            # The request's time counts from its sending, as a client's
            # read time-out does (connecting has a time-out of its own).
            sent = time.monotonic()
            s.settimeout(max(0.001, sent + timeout - time.monotonic()))
            request = envelope("moveWindow", children)
            s.sendall(http_post(request) if fresh else kept_post(request))
            status, close = read_status(s)
            mine["slowest"] = max(mine["slowest"], round((time.monotonic() - sent) * 1000))
            mine["answered" if status == 200 else "refused"] += 1
            mine["second"] += status == 200 and sent >= half
            if close or status != 200:
                s.close()
                s = None
        except (OSError, ValueError, IndexError) as e:
            # No answer in time (or the connection ended without one): the
            # client gives up on this request and opens a new connection.
            mine["timedout" if isinstance(e, socket.timeout) else "closed"] += 1
            mine_gave_up.append("%d%s" % (number, "f" if first else ""))
            if s is not None:
                s.close()
            s = None
    if s is not None:
        s.close()
    with lock:
        for key, value in mine.items():
            counts[key] = max(counts[key], value) if key == "slowest" else counts[key] + value
        gave_up.extend(mine_gave_up)


def closing(host, port, threads, until, made):
    """Connects and closes at once (an orderly close, nothing sent), on
    "threads" threads without a pause until "until"; adds the connections
    made to "made"."""
    def one():
        count = 0
        while time.monotonic() < until:
            try:
                socket.create_connection((host, port), timeout=5).close()
                count += 1
            except OSError:
                pass
        with made.get_lock():
            made.value += count
    workers = [threading.Thread(target=one) for _ in range(threads)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()


def deadlines(host, port, clients, seconds, timeout, options=()):
    """options: "fresh" (a new connection for every request, each a
    connection's first) and "closers=N" (N clients beside them that connect
    and close without a pause)."""
    counts = {"answered": 0, "refused": 0, "slowest": 0, "closed": 0, "timedout": 0, "unconnected": 0, "second": 0}
    fresh = "fresh" in options
    closers = sum(int(o[8:]) for o in options if o.startswith("closers="))
    gave_up = []
    lock = threading.Lock()
    began = time.monotonic()
    until = began + seconds
    # The closers are processes of their own: as threads they would compete
    # with the clients for the interpreter.
    made = multiprocessing.Value("l", 0)
    processes = min(closers, 4)
    others = [multiprocessing.Process(target=closing, args=(host, port, closers // processes + (i < closers % processes),
                                                            until, made))
              for i in range(processes)]
    for other in others:
        other.start()
    threads = [threading.Thread(target=deadline_client,
                                args=(host, port, (i + 1) * 1000000, began, until, timeout, fresh, counts, gave_up,
                                      lock))
               for i in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for other in others:
        other.join()
    body = ("answered=%(answered)d refused=%(refused)d gaveup=%%d closed=%(closed)d timedout=%(timedout)d "
            "unconnected=%(unconnected)d second=%(second)d slowest=%(slowest)d" % counts) % len(gave_up)
    if closers:
        body += " closes=%d" % made.value
    body += " ids=" + ",".join(gave_up)
    return 200, "text/plain", body.encode()


def reset(host, port, count):
    for _ in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        try:
            s.connect((host, port))
        except OSError:
            pass
        s.close()
    return 200, "text/plain", ("reset=%d" % count).encode()


def resetting(host, port, until, made):
    """Connects and resets (a zero linger) again and again until "until";
    adds the connections made to "made"."""
    count = 0
    while time.monotonic() < until:
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        s.settimeout(5)
        try:
            s.connect((host, port))
            count += 1
        except OSError:
            pass
        s.close()
    with made.get_lock():
        made.value += count


def busy(host, port, clients, seconds, resetters=0):
    counts = {"answered": 0, "refused": 0, "closed": 0, "other": 0, "connects": 0, "slowconnects": 0}
    lock = threading.Lock()
    until = time.monotonic() + seconds
    # The resetters are processes of their own: as threads they would
    # compete with the clients for the interpreter.
    made = multiprocessing.Value("l", 0)
    others = [multiprocessing.Process(target=resetting, args=(host, port, until, made)) for _ in range(resetters)]
    for other in others:
        other.start()
    threads = [threading.Thread(target=busy_client, args=(host, port, until, counts, lock)) for _ in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for other in others:
        other.join()
    body = ("answered=%(answered)d refused=%(refused)d closed=%(closed)d other=%(other)d connects=%(connects)d "
            "slowconnects=%(slowconnects)d" % counts)
    if resetters:
        body += " resets=%d" % made.value
    return 200, "text/plain", body.encode()


def children_of(fields):
    out = []
    for field in fields:
        name, eq, value = field.partition("=")
        out.append((name, urllib.parse.unquote(value) if eq else None))
    return out


# ---- malformed requests: a table of mutations of a valid moveWindow

VALID = [("left", "0"), ("top", "0"), ("right", "1919"), ("bottom", "1079"), ("sourceID", "5"), ("Winid", "2A")]
INJECTIONS = ["2A><SAVE,1A", "2A>", "<2A", "2A,5", '"5', "2A\r\n<SAVE,1A>", "2A\x01", "2A\x7f", "",
              "2A\t", "x" * 9000, "2A&gt;", "2A<![CDATA[><SAVE,1A]]>"]
NUMBERS = ["-1", "65536", "abc", "1e3", "", "99999999999", "0x10", "-2147483649", "2147483648", "--1", "+"]


def with_child(name, value):
    return [(n, value if n == name else v) for n, v in VALID]


def mutations():
    table = []
    for text in INJECTIONS:
        for name in ("Winid", "sourceID"):
            if "CDATA" in text or "&" in text:
                body = envelope("moveWindow", with_child(name, "@@")).replace("@@", text)
            else:
                body = envelope("moveWindow", with_child(name, text))
            table.append(("inject", lambda b=body: http_post(b)))
    for text in NUMBERS:
        for name in ("left", "top", "right", "bottom"):
            table.append(("number", lambda b=envelope("moveWindow", with_child(name, text)): http_post(b)))
    for op, kids in (("MoveWindowLVL", [("Winid", "2A"), ("z", "-1")]), ("callscene", [("iSceneID", "0"), ("wallID", "0")]),
                     ("callscene", [("iSceneID", "1"), ("wallID", "7")]), ("savescene", [("iSceneID", "129"), ("wallID", "0")]),
                     ("shutWindow", [("Winid", "2A><SAVE,1A")]), ("MoveWindowSignl", [("Winid", "2A"), ("signlID", "5>")]),
                     ("shutWindow", []), ("openWindow", [("Winid", "2A")])):
        table.append(("range", lambda b=envelope(op, kids): http_post(b)))
    good = envelope("moveWindow", [("Winid", "2A><SAVE,1A")] + VALID[:5])
    table += [
        ("truncated", lambda: http_post(good[:random.randrange(1, len(good))])),
        ("no body", lambda: http_post(good.replace("SOAP-ENV:Body", "SOAP-ENV:Bod"))),
        ("unknown operation", lambda: http_post(envelope("saveEverything", VALID))),
        ("other namespace", lambda: http_post(good.replace(NAMESPACE, "urn:other"))),
        ("two operations", lambda: http_post(good.replace("</SOAP-ENV:Body>", good[good.index("<ns:"):good.index("</SOAP-ENV:Body>")] + "</SOAP-ENV:Body>"))),
        ("deep nesting", lambda: http_post(good.replace("<Winid>", "<Winid>" + "<a>" * 200 + "</a>" * 200))),
        ("garbage", lambda: http_post(bytes(random.randrange(256) for _ in range(300)))),
        ("empty", lambda: http_post(b"")),
        ("text", lambda: http_post("<MOVE,2A,5,0,0,0,1,1><SAVE,1A>")),
        ("doctype", lambda: http_post('<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "<SAVE,1A>">]>' + good.split("?>", 1)[1].replace(">2A<", ">&a;<"))),
        ("bad utf-8", lambda: http_post(good.encode().replace(b"2A", b"2\xff\xfeA"))),
        ("long tag", lambda: http_post(good.replace("Winid", "W" * 5000))),
        ("put", lambda: http_post(good).replace(b"POST", b"PUT", 1)),
        ("delete", lambda: b"DELETE / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
        ("get other", lambda: http_get(random.choice(["/", "/?wsdlx", "/??wsdl", "/x?y?wsdl", "/ns.wsdl", "/?WSDL"]))),
        ("bad request line", lambda: b"HELLO\r\n\r\n"),
        ("short length", lambda: http_post(good).replace(b"Content-Length: ", b"Content-Length: 1", 1)),
        ("long header", lambda: http_post(good).replace(b"Host: service", b"Host: " + b"h" * 10000)),
        ("broken chunks", lambda: http_post(good).replace(b"Content-Length", b"Transfer-Encoding: chunked\r\nX-Old-Length")),
    ]
    return table


INCOMPLETE = {"truncated", "garbage", "text", "bad request line", "short length", "broken chunks"}


def fuzz(host, port, count, seed):
    random.seed(seed)
    table = mutations()
    start = time.monotonic()
    statuses = {}
    unanswered = set()
    spent = {}
    for i in range(count):
        name, make = table[i % len(table)]
        # A peer that stops answering must not hold the run: short time-out.
        began = time.monotonic()
        # Requests that leave the server waiting for more bytes end at once.
        status, _, _ = exchange(host, port, make(), timeout=3.0, half_close=name in INCOMPLETE)
        spent[name] = spent.get(name, 0.0) + time.monotonic() - began
        statuses[status] = statuses.get(status, 0) + 1
        if status == 0:
            unanswered.add(name)
        if time.monotonic() - start > 240:
            break
    summary = "sent=%d seconds=%.1f kinds=%d " % (sum(statuses.values()), time.monotonic() - start, len(table))
    summary += " ".join("status%d=%d" % kv for kv in sorted(statuses.items()))
    summary += " unanswered=" + ",".join(sorted(unanswered))
    slowest = sorted(spent.items(), key=lambda kv: -kv[1])[:4]
    summary += " slowest=" + ",".join("%s:%.1fs" % kv for kv in slowest)
    return 200, "text/plain", summary.encode()


def closed_by_peer(s):
    try:
        return s.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True


def open_idle(host, port, count, idle):
    """Opens count connections that send nothing, at the pace the service
    accepts them. A connection the service has not accepted waits in its
    listen queue (100 deep); a full queue drops the next connect's SYN,
    which Linux sends again only after a second, then two, four...: the
    client, not the service, would set the pace. Once the service holds its
    64 connections it closes the oldest idle one for each it accepts, so
    connections opened beyond those closed, less the 64 held, are the ones
    still queued; they are kept under the queue's depth. Should nothing
    close for twenty seconds (a loaded machine), connecting goes on
    regardless."""
    held, queued = 64, 60
    oldest = len(idle)
    closed = 0
    stalled = None
    for _ in range(count):
        while len(idle) - oldest - closed > held + queued and oldest + closed < len(idle):
            if closed_by_peer(idle[oldest + closed]):
                closed += 1
                stalled = None
                continue
            if stalled is None:
                stalled = time.monotonic()
            elif time.monotonic() - stalled > 20:
                break
            time.sleep(0.002)
        idle.append(socket.create_connection((host, port), timeout=30))


def main():
    job, result, host, port = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    signal.alarm(290)  # never outlive the test that started it
    # Room for many idle connections.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard == resource.RLIM_INFINITY or hard > soft:
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    records = []
    idle = []
    took = 0.0
    with open(job, encoding="utf-8") as f:
        steps = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for step in steps:
        kind, args = step[0], step[1:]
        began = time.monotonic()
        if kind == "elapsed":
            records.append((200, "text/plain", ("%d" % round(took * 1000)).encode()))
            continue
        if kind in ("call", "call12"):
            version = 12 if kind == "call12" else 11
            ctype = "application/soap+xml; charset=utf-8" if version == 12 else "text/xml; charset=utf-8"
            records.append(exchange(host, port, http_post(envelope(args[0], children_of(args[1:]), version), ctype)))
        elif kind == "post":
            records.append(exchange(host, port, http_post(urllib.parse.unquote_to_bytes(args[0]))))
        elif kind == "get":
            records.append(exchange(host, port, http_get(args[0])))
        elif kind == "fuzz":
            records.append(fuzz(host, port, int(args[0]), int(args[1])))
        elif kind == "idle":
            open_idle(host, port, int(args[0]), idle)
            records.append((200, "text/plain", ("open=%d" % len(idle)).encode()))
        elif kind == "partial":
            half = http_post(envelope("moveWindow", VALID))
            half = half[:len(half) // 2]
            for _ in range(int(args[0])):
                s = socket.create_connection((host, port), timeout=5)
                s.sendall(half)
                idle.append(s)
            records.append((200, "text/plain", ("open=%d" % len(idle)).encode()))
        elif kind == "trickle":
            records.append(trickle(host, port, float(args[0])))
        elif kind == "slow":
            records.append(slow(host, port, float(args[0]), float(args[1])))
        elif kind == "busy":
            records.append(busy(host, port, int(args[0]), float(args[1]), int(args[2]) if len(args) > 2 else 0))
        elif kind == "deadlines":
            records.append(deadlines(host, port, int(args[0]), float(args[1]), float(args[2]), args[3:]))
        elif kind == "reset":
            records.append(reset(host, port, int(args[0])))
        elif kind == "bloat":
            records.append(bloat(host, port, args[0], int(args[1]), args[2:] == ["chunked"]))
        elif kind == "kept":
            pad = [int(a[4:]) for a in args[1:] if a.startswith("pad=")]
            records.append(kept(host, port, int(args[0]), "pipelined" in args[1:], pad[0] if pad else 0))
        elif kind == "sleep":
            time.sleep(float(args[0]))
            records.append((200, "text/plain", b""))
        elif kind == "release":
            # With a time: how long to wait for the server to close each.
            wait_until = time.monotonic() + (float(args[0]) if args else 0)
            closed = 0
            for s in idle:
                if args:
                    poller = select.poll()  # select() takes no descriptor above 1023
                    poller.register(s, select.POLLIN)
                    poller.poll(max(0, round((wait_until - time.monotonic()) * 1000)))
                s.setblocking(False)
                try:
                    closed += s.recv(1) == b""
                except BlockingIOError:
                    pass
                except OSError:
                    closed += 1
                s.close()
            idle = []
            records.append((200, "text/plain", ("closed=%d" % closed).encode()))
        else:
            records.append((0, "", ("unknown step " + kind).encode()))
        took = time.monotonic() - began
    temporary = result + ".part"
    with open(temporary, "wb") as f:
        for status, ctype, body in records:
            f.write(("%d\t%s\t%d\n" % (status, ctype, len(body))).encode("latin-1") + body + b"\n")
    os.replace(temporary, result)


if __name__ == "__main__":
    main()
