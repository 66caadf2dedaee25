"""Stand-in for the article form's outside services on 127.0.0.1: the legacy master-data
service (/ws/<barcode>), the product-info service (/api/v1/...) and the barcode-picture server
(/UPC/<barcode>.png). Records every request path; /requests lists them. Prints its port."""
import datetime
import json
import struct
import sys
import threading
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def png(color=b"\x00\x80\xff"):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + color * 8 for _ in range(8))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def fecha(dias):
    return (datetime.date.today() + datetime.timedelta(days=dias)).isoformat()


def producto(descripcion, marca, imagen):
    return json.dumps({"data": {
        "description": descripcion, "imageLinkToDownload": "http://img/" + imagen,
        "imageName": imagen, "descriptionBrand": marca,
        "descriptionUnitOfMeasurement": "unidad",
        "prices": [
            {"commerce": "Norte", "priceDate": fecha(0), "isAvailable": True,
             "availableQuantity": 3, "currentPrice": 100, "url": "https://norte.example/1"},
            {"commerce": "Sur", "priceDate": fecha(0), "isAvailable": False,
             "availableQuantity": 3, "currentPrice": 10, "url": "https://sur.example/1"},
            {"commerce": "Norte", "priceDate": fecha(0), "isAvailable": True,
             "availableQuantity": 1, "currentPrice": 90, "url": "https://norte.example/2"},
            {"commerce": "../../fuera", "priceDate": fecha(-5), "isAvailable": True,
             "availableQuantity": 2, "currentPrice": 80, "url": "file:///etc/passwd"},
        ]}})


LEGACY = {
    "7790001": json.dumps([{"descripcion": "Yerba Suave 1 kg", "descRubro": "ALMACEN",
                            "descMarca": "MARCA NUEVA", "descUnidad": "KILOGRAMO",
                            "descFamilia": "x"}]),
}

requests = []
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, kind="application/json"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/requests":
            with lock:
                self.answer(200, json.dumps(requests))
            return
        with lock:
            requests.append(self.path)
        path = urllib.parse.unquote(self.path.split("?", 1)[0])
        parts = path.split("/")
        if path.startswith("/ws/"):
            self.answer(200, LEGACY.get(path[4:], "[]"))
        elif path.startswith("/UPC/"):
            self.answer(200, png(b"\x10\x20\x30"), "image/png")
        elif path.startswith("/api/v1/ProductInfo/"):
            codigo = path[len("/api/v1/ProductInfo/"):]
            if codigo.startswith("779"):
                self.answer(200, producto("Galletitas de agua", "marca del sur",
                                          codigo + ".png"))
            else:
                self.answer(200, '{"error":{"message":"BARCODE NOT FOUND"}}')
        elif path.startswith("/api/v1/ProductImage/"):
            self.answer(200, png(), "image/png")
        elif path.startswith("/api/v1/CommerceFavIcon/"):
            self.answer(200, png(b"\xff\x00\x00"), "image/x-icon")
        else:
            self.answer(404, "no such path", "text/plain")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)


def fin_de_entrada():
    sys.stdin.read()
    server.shutdown()


threading.Thread(target=fin_de_entrada, daemon=True).start()
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
