// The web service's namespace table, defined once for the program; the gSOAP
// runtime reads it by name.
#include "soapH.h"

#include "ns.nsmap"
