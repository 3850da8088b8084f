#pragma once

#include <string>
#include <string_view>

namespace vh::social {

// The columns of a mail row.
enum MailColumn : size_t {
    kMailId = 0,
    kMailFrom = 1,
    kMailSubject = 3,
    kMailBody = 4,
    kMailRead = 5,
    kMailKind = 6,
    kMailAge = 8,
};
inline constexpr std::string_view kInvitation = "CLAN_INVITATION";
inline constexpr std::string_view kEntryRequest = "CLAN_ENTRY_REQUEST";

// An ordinary body as shown: the first three "<b>" and "</b>" taken out,
// the first two "<br>" made line breaks; any other markup stays as text.
std::string shownBody(std::string body);

// The kingdom id a kingdom mail's body carries: the 32 characters after its
// first "@" (fewer when it ends sooner), or its first 32 without one.
std::string kingdomIdOf(std::string_view body);

// The To text with the nicks of a picker's choice added: each whole nick
// not yet an entry, the text closed with a comma first.
std::string addRecipients(std::string to, std::string_view chosen);

// The To text as it goes out: the first kingdom entry named as the server
// knows it.
std::string recipientsParam(std::string to, std::string_view kingdomText);

// Line feeds and carriage returns as blanks: a mail goes out on one line.
std::string oneLine(std::string text);

}  // namespace vh::social
