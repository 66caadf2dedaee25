"""A local FTP server for the tests: root folder, user and password from the arguments.

Prints its port on the first line once it listens. A download of a file named "corto.bin"
serves the sibling ".corto.part" instead, so the data connection closes before the size the
server announced (SIZE reports corto.bin's). In a folder named "sinsize" the server does not
know SIZE, as some servers do not. Like most servers it sends files in ASCII type with their
line ends as stored (pyftpdlib only adds a CR before a lone LF)."""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class Handler(FTPHandler):
    def ftp_RETR(self, file):
        if os.path.basename(file) == "corto.bin":
            file = os.path.join(os.path.dirname(file), ".corto.part")
        return FTPHandler.ftp_RETR(self, file)

    def ftp_SIZE(self, path):
        if os.path.basename(os.path.dirname(path)) == "sinsize":
            self.respond("502 Command SIZE not implemented.")
            return
        return FTPHandler.ftp_SIZE(self, path)


def main():
    root, user, password = sys.argv[1:4]
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.permit_foreign_addresses = True
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    main()
