// Empty service definition: soapcpp2 then generates only the runtime
// environment (fault and header handling) the gSOAP runtime links against.
