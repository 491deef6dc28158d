// TreeFileDepth.h: how deep the elements of an XML text nest, measured over
// its bytes before the XML library (which parses nesting by recursion) sees
// them. No Windows header.
#pragma once

#include <string_view>

// The plan tree shows no more levels than this; a deeper file is damaged
// (or hostile: 10,000 levels would overflow the stack of the library's
// recursive parse and of the tree's own loading).
inline constexpr int kMaxPlanTreeDepth = 100;

// The deepest element nesting of "xml" as the library tokenises it
// (comments, CDATA sections, declarations and other "<!"/"<?" nodes hold no
// elements; "<name ... />" opens and closes at once; quoted attribute values
// may hold ">"), counting stops once it passes "limit" (the result is then
// limit + 1). Where the text could be tokenised two ways ("<" inside a tag
// or its quoted values) the result is limit + 1 too, so that a file is never
// judged shallower than the library would find it. A text cut off inside a
// tag ends the count there.
int XmlElementDepth(std::string_view xml, int limit);
