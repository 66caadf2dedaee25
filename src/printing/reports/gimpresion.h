#pragma once

class VornImpresion;

// The run's one report print class, created on first use.
VornImpresion &gImpresion();
