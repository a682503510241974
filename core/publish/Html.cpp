/*
 * Escapes text for HTML by copying it byte by byte, replacing only &, < and > with their entities.
 */
#include "core/publish/Html.h"

namespace harmona {

std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace harmona
