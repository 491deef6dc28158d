// TreeFileDepth.cpp: the element nesting of an XML text (see TreeFileDepth.h).
#include "scenes/TreeFileDepth.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What starts an element name for the library: a letter, "_" or any byte
// from 0x7F up (UTF-8 and the ANSI code pages).
bool StartsName(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x7F;
}

bool At(std::string_view xml, size_t at, std::string_view text)
{
    return xml.compare(at, text.size(), text) == 0;
}

// The offset just past the ">" that ends the tag opened at "at", with values
// quoted after "=" skipped whole; the text's end when it ends first (the
// parser stops there too); npos when the tag is ambiguous (a "<" inside it).
size_t TagEnd(std::string_view xml, size_t at)
{
    char quote = 0;
    bool afterEquals = false;
    for (size_t i = at + 1; i < xml.size(); ++i) {
        char c = xml[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == '<')
                return std::string_view::npos;
            continue;
        }
        if (c == '<')
            return std::string_view::npos;
        if (c == '>')
            return i + 1;
        if (afterEquals && (c == '"' || c == '\''))
            quote = c;
        if (c == '=')
            afterEquals = true;
        else if (!IsSpace(c))
            afterEquals = false;
    }
    return xml.size();
}

// The offset just past "end" searched from "from", or npos.
size_t PastText(std::string_view xml, size_t from, std::string_view end)
{
    size_t found = xml.find(end, from);
    return found == std::string_view::npos ? found : found + end.size();
}

} // namespace

int XmlElementDepth(std::string_view xml, int limit)
{
    const int tooDeep = limit + 1;
    int depth = 0, deepest = 0;
    size_t at = xml.find('<');
    while (at != std::string_view::npos) {
        size_t next;
        if (At(xml, at, "<!--")) {
            next = PastText(xml, at + 4, "-->");
        } else if (At(xml, at, "<![CDATA[")) {
            next = PastText(xml, at + 9, "]]>");
        } else if (At(xml, at, "</")) {
            next = TagEnd(xml, at);
            if (next == std::string_view::npos)
                return tooDeep;
            if (depth > 0)
                --depth;
        } else if (at + 1 < xml.size() && (StartsName(xml[at + 1]) || xml[at + 1] == '?')) {
            // Elements, and declarations with their quoted values.
            next = TagEnd(xml, at);
            if (next == std::string_view::npos)
                return tooDeep;
            if (xml[at + 1] != '?' && xml[next - 2] != '/' && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return tooDeep;
            }
        } else {
            // "<!DOCTYPE ...>" and other nodes the library does not know: to the first ">".
            next = PastText(xml, at + 1, ">");
        }
        if (next == std::string_view::npos)
            break;
        at = xml.find('<', next);
    }
    return deepest;
}
