"""A local FTP server for the tests: root folder, user and password from the arguments.

Prints its port on the first line once it listens. A download of a file named "corto.<ext>"
serves the sibling ".corto.<ext>.part" instead, so the data connection closes before the size
the server announced (SIZE reports corto.<ext>'s). In a folder named "sinsize" the server knows
neither SIZE nor MLSD, as some old servers do not. A file named "enorme.bin" is listed with a
size of more digits than any 64-bit number holds. Like most servers it sends files in ASCII type
with their line ends as stored (pyftpdlib only adds a CR before a lone LF). A listing of a folder
named "mudo" is never answered; one of "largo" holds 100,000 files; one of "raro" knows no MLSD
and its LIST starts with a line of no known form. An upload to a name holding
"cortado" has its data connection reset after 64 KiB. In folders named "sinsize" MLST is not
known either.

Names are bytes: one that is not UTF-8 (as "caf\xe9.txt" in Latin-1) is listed, answered and
taken in commands as the very bytes it has on disk. Below a folder named "sinrenombrar" nothing
can be renamed; below "sinpisar" a rename onto an existing file is refused (as some Windows
servers do); below "sinborrar" nothing can be deleted; below "sinchmod" SITE CHMOD is refused.
When a fifth argument names a file, every STOR, RNFR, RNTO, DELE and SITE CHMOD is written there
as a line: the command and the path from the root."""
import logging
import os
import re
import socket
import struct
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import BufferedIteratorProducer, DTPHandler, FTPHandler
from pyftpdlib.ioloop import AsyncChat
from pyftpdlib.servers import FTPServer

ENORME = b"123456789012345678901234567890"


class Fs(AbstractedFS):
    def format_list(self, basedir, listing, ignore_err=True):
        if os.path.basename(basedir.rstrip("/")) == "raro":
            yield b"esto no es una linea de listado\r\n"
        for line in AbstractedFS.format_list(self, basedir, listing, ignore_err):
            if line.rstrip(b"\r\n").endswith(b" enorme.bin"):
                fields = line.split(None, 8)
                line = line.replace(b" " + fields[4] + b" ", b" " + ENORME + b" ", 1)
            yield line

    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        for line in AbstractedFS.format_mlsx(self, basedir, listing, perms, facts, ignore_err):
            if line.rstrip(b"\r\n").endswith(b" enorme.bin"):
                line = re.sub(rb"size=\d+", b"size=" + ENORME, line)
            yield line


class Dtp(DTPHandler):
    def handle_read(self):
        DTPHandler.handle_read(self)
        if self.receive and self.file_obj is not None and self.tot_bytes_received >= 65536 \
                and "cortado" in os.path.basename(self.file_obj.name):
            # A reset, as a line that drops does it.
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close()

    handle_read_event = handle_read


def folder_named(path, name):
    return os.path.basename(path.rstrip("/")) == name


def below(path, name):
    return name in os.path.normpath(os.path.dirname(path)).split(os.sep)


class Handler(FTPHandler):
    abstracted_fs = Fs
    dtp_handler = Dtp
    # Names travel as the bytes they have on disk, UTF-8 or not.
    unicode_errors = "surrogateescape"
    command_log = None

    def push(self, data):
        # The handler's own push would refuse a reply naming such a name.
        AsyncChat.push(self, data.encode("utf8", "surrogateescape"))

    def note(self, command, path):
        if self.command_log:
            relative = os.path.relpath(path, self.fs.root)
            with open(self.command_log, "ab") as log:
                log.write(command.encode() + b" " + os.fsencode(relative) + b"\n")

    def ftp_STOR(self, file, mode="w"):
        self.note("STOR", file)
        return FTPHandler.ftp_STOR(self, file, mode)

    def ftp_RNFR(self, path):
        self.note("RNFR", path)
        if below(path, "sinrenombrar"):
            self.respond("550 Renaming is not allowed here.")
            return
        return FTPHandler.ftp_RNFR(self, path)

    def ftp_RNTO(self, path):
        self.note("RNTO", path)
        if below(path, "sinpisar") and os.path.lexists(path):
            self._rnfr = None
            self.respond("550 Cannot create a file when that file already exists.")
            return
        return FTPHandler.ftp_RNTO(self, path)

    def ftp_DELE(self, path):
        self.note("DELE", path)
        if below(path, "sinborrar"):
            self.respond("550 Deleting is not allowed here.")
            return
        return FTPHandler.ftp_DELE(self, path)

    def ftp_SITE_CHMOD(self, path, mode):
        self.note("SITE CHMOD " + mode, path)
        if below(path, "sinchmod"):
            self.respond("502 SITE CHMOD not allowed here.")
            return
        return FTPHandler.ftp_SITE_CHMOD(self, path, mode)

    def ftp_MLST(self, path):
        if below(path, "sinsize"):
            self.respond("500 Command MLST not understood.")
            return
        return FTPHandler.ftp_MLST(self, path)

    def ftp_LIST(self, path):
        if folder_named(path, "mudo"):
            return
        return FTPHandler.ftp_LIST(self, path)

    def ftp_RETR(self, file):
        name = os.path.basename(file)
        if name.startswith("corto."):
            file = os.path.join(os.path.dirname(file), "." + name + ".part")
        return FTPHandler.ftp_RETR(self, file)

    def ftp_SIZE(self, path):
        if os.path.basename(os.path.dirname(path)) == "sinsize":
            self.respond("502 Command SIZE not implemented.")
            return
        return FTPHandler.ftp_SIZE(self, path)

    def ftp_MLSD(self, path):
        if folder_named(path, "sinsize") or folder_named(path, "raro"):
            self.respond("500 Command MLSD not understood.")
            return
        if folder_named(path, "mudo"):
            return
        if folder_named(path, "largo"):
            lines = (b"type=file;size=%d;modify=20240101000000; archivo%06d.txt\r\n" % (i, i)
                     for i in range(100000))
            self.push_dtp_data(BufferedIteratorProducer(lines), isproducer=True, cmd="MLSD")
            return path
        return FTPHandler.ftp_MLSD(self, path)


def main():
    root, user, password = sys.argv[1:4]
    if len(sys.argv) > 4:
        Handler.command_log = sys.argv[4]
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
