// The one place where programs differ in their QVML: a few converter programs
// write documents of version "1.2.1" whose point relations have no surveyed
// position. A program chooses its variant once, before it makes documents.
#pragma once

enum class EqvmlVariant {
    Standard,  // version "1.2.2", every relation kind
    Version121 // version "1.2.1", no relation word "p"
};

void qvmlSetVariant(EqvmlVariant variant);
EqvmlVariant qvmlGetVariant();
