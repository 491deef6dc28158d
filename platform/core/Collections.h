// Collections.h: all collection classes — CArray and the typed arrays, CList
// and the typed lists, CMap and the typed maps.
#pragma once
#include "platform/core/Array.h"
#include "platform/core/List.h"
#include "platform/core/Map.h"
