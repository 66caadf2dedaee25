#include "sharedwindows/ajustarproporcion.h"

void ReducirProporcional(float &Lado, float &OtroLado, float Exceso)
{
    const float pct = Lado > 0 ? float(double(OtroLado) * 100.0 / double(Lado)) : 0.0f;
    Lado = float(double(Lado) - double(Exceso));
    OtroLado = float(double(Lado) * double(pct) / 100.0);
}

void AjustarProporcion(float Ancho, float Alto, float AnchoMax, float AltoMax,
                       float &AnchoFinal, float &AltoFinal)
{
    float w = Ancho;
    float h = Alto;
    for (;;) {
        if (w > AnchoMax) {
            if (h > AltoMax && w < h)
                ReducirProporcional(h, w, float(double(h) - double(AltoMax)));
            else
                ReducirProporcional(w, h, float(double(w) - double(AnchoMax)));
        } else if (h > AltoMax) {
            ReducirProporcional(h, w, float(double(h) - double(AltoMax)));
        } else {
            break;
        }
    }
    AnchoFinal = w;
    AltoFinal = h;
}
