#!/usr/bin/python3
"""An FTP server for the tests of the FTP clients.

pyftpdlib on 127.0.0.1 with one user, on a port the system picks. Once it accepts connections
it prints "PORT <n>"; then one line per event: "LOGIN <user>", "LOGIN-FAILED <user>",
"STORED <path>", "INCOMPLETE <path>" (paths relative to the root) and "DISCONNECT". It ends
when its standard input closes. Without pyftpdlib it prints "NO-PYFTPDLIB" and ends with 3.

With --mute-after-store the server takes a stored file's data and then says nothing more on
that connection: no reply to the store, none to QUIT or any later command, and it never closes
the connection itself (a server that hangs once the data is in). It prints "MUTE <path>" when
the data is in.
"""
import argparse
import logging
import os
import sys
import threading

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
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
    parser.add_argument("--mute-after-store", action="store_true",
                        help="no reply at all once a stored file's data is in")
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
            say(("MUTE " if args.mute_after_store else "STORED ") + relative(file))

        def on_incomplete_file_received(self, file):
            say(("MUTE " if args.mute_after_store else "INCOMPLETE ") + relative(file))

        def on_disconnect(self):
            say("DISCONNECT")

        def respond(self, resp, *rest, **named):
            if getattr(self, "muted", False):
                return
            return FTPHandler.respond(self, resp, *rest, **named)

        def ftp_QUIT(self, line):
            if getattr(self, "muted", False):
                return
            return FTPHandler.ftp_QUIT(self, line)

    Handler.authorizer = authorizer
    if args.read_limit > 0:
        class Slow(ThrottledDTPHandler):
            read_limit = args.read_limit
        Handler.dtp_handler = Slow
    if args.mute_after_store:
        class Muting(Handler.dtp_handler):
            def close(self):
                # The data is in: from the reply to the store on, the connection says nothing.
                if self.receive:
                    self.cmd_channel.muted = True
                return super().close()
        Handler.dtp_handler = Muting

    server = FTPServer(("127.0.0.1", 0), Handler)

    def stop_when_stdin_closes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    say("PORT %d" % server.address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
