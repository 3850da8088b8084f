#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextFormat.h"

namespace vh {

// A stretch of text in one style; "\n" inside it is a line break.
struct StyledRun {
    std::string text;
    TextStyle style;

    bool operator==(const StyledRun&) const = default;
};

// Reads the HTML subset of the classic text fields: <b>, <i>, <u>,
// <font color="#rrggbb" size="n|+n|-n" face="name">, <br>, <p align="left|
// center|right"> and the entities &lt; &gt; &amp; &quot; &apos; &nbsp; &#n;
// &#xh;. Any other tag or entity, and any "<" or "&" that does not open one,
// is shown as the plain text it is. Unmatched closing tags are dropped.
// Adjacent runs of the same style are merged; the text is valid UTF-8.
std::vector<StyledRun> parseHtmlText(std::string_view html, const TextStyle& base);

// The runs' text without styles.
std::string plainText(const std::vector<StyledRun>& runs);

// Makes outside text (a nick, a chat line, a card name) safe to place into
// HTML: it then shows exactly as written and opens no tag.
std::string escapeHtml(std::string_view text);

}  // namespace vh
