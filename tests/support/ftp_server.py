#!/usr/bin/python3
"""An FTP server for the tests of the FTP clients.

pyftpdlib on 127.0.0.1 with one user, on a port the system picks. Once it accepts connections
it prints "PORT <n>"; then one line per event: "LOGIN <user>", "LOGIN-FAILED <user>",
"STORED <path>", "INCOMPLETE <path>" (paths relative to the root) and "DISCONNECT". It ends
when its standard input closes. Without pyftpdlib it prints "NO-PYFTPDLIB" and ends with 3.
"""
import argparse
import logging
import os
import sys
import threading

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError:
    print("NO-PYFTPDLIB", flush=True)
    sys.exit(3)


def say(line):
    print(line, flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--perm", default="elradfmw")
    parser.add_argument("--read-limit", type=int, default=0, help="bytes a second taken in")
    args = parser.parse_args()
    logging.basicConfig(level=logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm=args.perm)

    def relative(path):
        return os.path.relpath(path, args.root)

    class Handler(FTPHandler):
        def on_login(self, username):
            say("LOGIN " + username)

        def on_login_failed(self, username, password):
            say("LOGIN-FAILED " + username)

        def on_file_received(self, file):
            say("STORED " + relative(file))

        def on_incomplete_file_received(self, file):
            say("INCOMPLETE " + relative(file))

        def on_disconnect(self):
            say("DISCONNECT")

    Handler.authorizer = authorizer
    if args.read_limit > 0:
        class Slow(ThrottledDTPHandler):
            read_limit = args.read_limit
        Handler.dtp_handler = Slow

    server = FTPServer(("127.0.0.1", 0), Handler)

    def stop_when_stdin_closes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    say("PORT %d" % server.address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
