#pragma once

#include <string>
#include <string_view>

namespace vh {

class VHCardInstanceEx;

// The texts of the card information panel, composed from a card view. Only
// the panel's own labels are markup: every name, value, code and text of
// the table that goes in is escaped, so a card or a server value shows as
// written and opens no tag.
namespace cardinfo {

// The purple the labels are drawn in, as its font tag opens.
inline constexpr std::string_view kLabelOpen = "<font color='#7a008c'>";
inline constexpr std::string_view kLabelClose = "</font>";

// The text, escaped, inside the purple font tag.
std::string labelFormated(std::string_view text);
// The facts block (type and level, species and class, collection, rarity,
// copies per deck, required professions), as HTML.
std::string factsHtml(const VHCardInstanceEx& card);
// The abilities-and-effects block, one entry a line under purple headings
// with their explanations, as HTML.
std::string abilitiesHtml(const VHCardInstanceEx& card);

}  // namespace cardinfo
}  // namespace vh
