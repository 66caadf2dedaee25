#pragma once

class PrintClass;

// Tests install another print class (nullptr: back to gImpresion()); the caller keeps
// ownership.
void setPrintClass(PrintClass *clase);
