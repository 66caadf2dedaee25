"""Stand-in for the article form's outside services on 127.0.0.1: the legacy master-data
service (/ws/<barcode>), the product-info service (/api/v1/...) and the barcode-picture server
(/UPC/<barcode>.png). Records every request path; /requests lists them. Prints its port."""
import datetime
import json
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from recordingpeer import RecordingHandler, png as png_square, run  # noqa: E402


def png(color=b"\x00\x80\xff"):
    return png_square(color, 8)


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

class Handler(RecordingHandler):
    def serve(self, _):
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


run(Handler)
