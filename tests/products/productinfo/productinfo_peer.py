"""A stand-in for the product-info service on 127.0.0.1: canned answers by barcode, a PNG, an
ICO, and a record of every request path as it arrived. Prints its port, then serves."""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from recordingpeer import RecordingHandler, png, run  # noqa: E402

SUCCESS = """{"data":{"description":"Yerba Mate 1 kg","imageLinkToDownload":"http://img/7790001.png",
"imageName":"7790001.png","descriptionBrand":null,"descriptionUnitOfMeasurement":"KILOGRAMO",
"prices":[
 {"commerce":"Norte","priceDate":"2024-05-01T10:00:00Z","isAvailable":true,
  "availableQuantity":2.5,"currentPrice":1234.56785,"url":"https://norte/1"},
 {"commerce":"Sur","priceDate":"2024-05-02","isAvailable":false,
  "availableQuantity":3.5,"currentPrice":99.99995,"url":"https://sur/1"},
 {"commerce":"Oeste","priceDate":"2024-12-31"}]}}"""


ICO = b"\x00\x00\x01\x00\x01\x00" + b"\x10\x10\x00\x00\x01\x00\x20\x00" + b"\x00" * 8

PRODUCTS = {
    "7790001": (200, SUCCESS),
    "12/3?x#": (200, '{"data":{"description":"raro","prices":[]}}'),
    "notfound": (200, '{"error":{"message":"BaRcOdE nOt FoUnD"}}'),
    "othererror": (200, '{"error":{"message":"cuota agotada"}}'),
    "emptymessage": (200, '{"error":{"message":"  "}}'),
    "boom": (500, "fallo interno"),
    "badjson": (200, 'aviso {"data": roto'),
    "spaced": (200, '{ "data":{"description":"x","prices":[]}}'),
    "noprices": (200, '{"data":{"description":"x"}}'),
    "nulldescription": (200, '{"data":{"description":null,"prices":[]}}'),
    "baddate": (200, '{"data":{"description":"x","prices":[{"commerce":"N",'
                     '"priceDate":"2025-3-7"}]}}'),
}


class Handler(RecordingHandler):
    def serve(self, _):
        path = self.path.split("?", 1)[0]
        parts = path.split("/")
        if len(parts) != 5 or parts[1:3] != ["api", "v1"]:
            self.answer(404, "no such path")
            return
        service, item = parts[3], urllib.parse.unquote(parts[4])
        if item == "silent":
            time.sleep(30)
            return
        if item in ("huge", "hugestream"):
            # A valid answer of 3 MB, with its length announced or sent until the connection closes.
            body = ('{"data":{"description":"' + "x" * 3000000 + '","prices":[]}}').encode()
            if item == "huge":
                self.answer(200, body)
                return
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            for start in range(0, len(body), 65536):
                self.wfile.write(body[start:start + 65536])
            self.close_connection = True
            return
        if item == "echo":
            self.answer(200, "pedido: " + self.path, "text/plain")
            return
        if service == "ProductInfo" and item in PRODUCTS:
            self.answer(*PRODUCTS[item])
        elif service == "ProductImage" and item == "stalls":
            data = png(b"\xff\x00\x00")
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:10])
            self.wfile.flush()
            time.sleep(30)
        elif service == "ProductImage" and item != "missing":
            self.answer(200, png(b"\xff\x00\x00"), "image/png")
        elif service == "CommerceFavIcon":
            self.answer(200, ICO, "image/x-icon")
        else:
            self.answer(404, "not found", "text/plain")


run(Handler)
