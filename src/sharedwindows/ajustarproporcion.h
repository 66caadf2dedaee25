#pragma once

// The proportional fit every window uses to show a picture inside a box. Sizes are single
// precision, as the family's windows keep them; intermediate results are rounded to it.

// Cuts `Lado` by `Exceso` and scales `OtroLado` in proportion.
void ReducirProporcional(float &Lado, float &OtroLado, float Exceso);

// The size `Ancho` x `Alto` fitted into `AnchoMax` x `AltoMax` without enlarging it: the
// larger side over its limit is cut first (the width on a tie) until both fit.
void AjustarProporcion(float Ancho, float Alto, float AnchoMax, float AltoMax,
                       float &AnchoFinal, float &AltoFinal);
