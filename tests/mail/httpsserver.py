#!/usr/bin/python3
"""A local HTTPS server for the upload tests: 127.0.0.1 on a free port, printed first.

Usage: httpsserver.py ROOT CERT KEY
POST /uploadvb6.aspx?ruta_destino=PATH stores the multipart part "archivo" under ROOT/PATH and
answers 200 (a destination holding "fallar" answers 500 with a text). HEAD and GET serve ROOT.
Each upload adds one line to ROOT/uploads.log: the destination and the part's file name.
A destination holding "atascar" is read and never answered (a stalled connection); one holding
"goteo" is stored and answered over three seconds, 100 bytes every tenth of a second.
"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse
from email.parser import BytesParser
from email.policy import HTTP

root, cert, key = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def local(self, path):
        return os.path.join(root, urllib.parse.unquote(path).lstrip('/'))

    def do_HEAD(self):
        path = self.local(urllib.parse.urlparse(self.path).path)
        self.send_response(200 if os.path.isfile(path) else 404)
        self.send_header('Content-Length', '0')
        self.end_headers()

    def do_POST(self):
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query, encoding='cp1252')
        destino = query.get('ruta_destino', [''])[0]
        length = int(self.headers.get('Content-Length', 0))
        body = self.rfile.read(length)
        if 'atascar' in destino:
            time.sleep(120)
            return
        message = BytesParser(policy=HTTP).parsebytes(
            b'Content-Type: ' + self.headers['Content-Type'].encode() + b'\r\n\r\n' + body)
        part = next((p for p in message.iter_parts()
                     if p.get_param('name', header='content-disposition') == 'archivo'), None)
        if 'fallar' in destino or part is None:
            self.send_response(500)
            self.end_headers()
            self.wfile.write(b'no se pudo guardar')
            return
        target = self.local(destino)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'wb') as f:
            f.write(part.get_payload(decode=True))
        with open(os.path.join(root, 'uploads.log'), 'a') as f:
            f.write(destino + '\t' + part.get_filename() + '\n')
        self.send_response(200)
        if 'goteo' in destino:
            self.send_header('Content-Length', '3000')
            self.end_headers()
            for _ in range(30):
                self.wfile.write(b'.' * 100)
                self.wfile.flush()
                time.sleep(0.1)
            return
        self.end_headers()
        self.wfile.write(b'OK')


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
# The test closes our input when it is done with us.
threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
server.serve_forever()
