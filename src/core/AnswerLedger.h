#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/APIPackage.h"

namespace vh {

// Who sent a request. Held weakly: an outstanding request never keeps its
// screen alive. Identity is the owner's shared object, not its address, so
// a screen asking through any of its bases is recognised, and a new object
// built where a gone one lived is not mistaken for it.
using RequestOwner = std::weak_ptr<const void>;

// What a request named to hear its answer. It is held weakly through the
// request's owner: it runs only while that owner is alive.
using AnswerHandler = std::function<void(const APIPackage&)>;

// What the sender says about a request it makes; both parts are optional.
struct RequestTag {
    RequestOwner owner;
    // A short text of the sender's choosing ("refresh", "challenge"...).
    std::string purpose;
    // Superseded before it was written: a request still waiting for the
    // session id when its owner asked again is stale from the start.
    bool stale = false;
    // The answer goes to it alone, never to the reply listener; empty: the
    // answer reaches the listener.
    AnswerHandler handler;

    // Whether this tag was given by that owner; never true for a gone owner.
    bool isOwnedBy(const RequestOwner& who) const;
};

// The request an answer was paired with.
struct AnswerMatch {
    uint64_t ticket = 0;
    std::string rule;
    RequestTag tag;

    // A fresh answer to a request of that owner (and of that purpose, when
    // one is given). A stale answer, an answer to another screen or to a
    // screen that is gone is never "for" anyone.
    bool isFor(const RequestOwner& who, std::optional<std::string_view> purpose = {}) const;

    // Whether its request named the handler of its answer.
    bool isAsked() const { return static_cast<bool>(tag.handler); }
    // Runs the named handler with the answer, holding the owner for the
    // call; nothing when the answer is stale or the owner is gone.
    void answer(const APIPackage& package) const;
};

// Pairs the answers of one connection with the requests written on it.
// Answers carry no request id, but the server answers the requests of one
// rule in the order they were written, so each answer belongs to the oldest
// unanswered request of its rule. Events pushed by the server (the exec
// form) answer nothing and are never paired, even for a rule that also has
// answers: the form of each package decides, not its rule. An answer of a
// rule with nothing outstanding (the server answering what this connection
// never asked) is left unpaired. A collection answered in pages states its
// total on its first page only: the pages after it that state none belong to
// the same answer, until the rows reach the stated total.
class AnswerLedger {
  public:
    using Ticket = uint64_t;

    // Outstanding requests kept per rule. No screen has more than a few
    // requests of one rule on their way at once, so reaching this means the
    // server does not answer that rule (a keep-alive it ignores reaches it
    // after some hours): the oldest is dropped, being the one whose answer
    // the in-order server has most plainly skipped, and the newest, the
    // ones screens are waiting on now, are kept.
    static constexpr size_t kMaxOutstandingPerRule = 64;

    // Keeps the match of the answer being dispatched for as long as it lives,
    // so screens can ask from inside their handling; restores the previous
    // one at its end, so a nested dispatch does no harm. It must not outlive
    // its ledger.
    class [[nodiscard]] Delivery {
      public:
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        ~Delivery();

        // The match of this package; null for an event or an unpaired answer.
        const AnswerMatch* match() const { return match_ ? &*match_ : nullptr; }

      private:
        friend class AnswerLedger;
        Delivery(AnswerLedger& ledger, std::optional<AnswerMatch> match);

        AnswerLedger& ledger_;
        std::optional<AnswerMatch> match_;
        const AnswerMatch* previous_;
    };

    // A request of that rule was written on this connection; gives its
    // ticket, unique for the ledger's life (tickets of an earlier connection
    // never come again).
    Ticket recordRequest(std::string_view rule, RequestTag tag = {});

    // Pairs an answer with the oldest outstanding request of its rule and
    // takes that request off the ledger; nothing for an event, a package
    // without a rule, or an answer with nothing outstanding.
    std::optional<AnswerMatch> takeAnswer(const APIPackage& package);

    // Pairs the package and keeps its match as the one being delivered until
    // the returned object ends.
    Delivery deliver(const APIPackage& package);

    // The match of the answer now being dispatched; null outside a dispatch,
    // and for an event or an unpaired answer.
    const AnswerMatch* delivering() const { return current_; }

    // Whether the answer now being dispatched is a fresh answer to that
    // owner's request (of that purpose, when given).
    bool isDeliveringAnswerFor(const RequestOwner& who,
                               std::optional<std::string_view> purpose = {}) const;

    // The owner asked again: the answers still to come to its earlier
    // requests of that rule are stale. They keep their place, since they
    // will still arrive and must not be taken for the answer to the new
    // request.
    void markStale(std::string_view rule, const RequestOwner& who);

    // The same for a request not yet written (waiting for a session id).
    static void markStale(RequestTag& waiting, const RequestOwner& who);

    // A new connection: the old one's requests are never answered on it.
    // The answer being dispatched, which came on the old one, keeps its
    // match until its dispatch ends.
    void clear();

    // Requests of that rule still waiting for their answer.
    size_t outstanding(std::string_view rule) const;

    // Whether a fresh request of that rule by that owner is still waiting.
    bool isAwaiting(std::string_view rule, const RequestOwner& who) const;

  private:
    struct Entry {
        Ticket ticket;
        RequestTag tag;
    };

    // An answer whose later pages are still to come: its match and the rows
    // it still owes.
    struct Continuing {
        AnswerMatch match;
        int64_t rowsOwed = 0;
    };

    std::map<std::string, std::deque<Entry>, std::less<>> open_;
    std::map<std::string, Continuing, std::less<>> continuing_;
    Ticket nextTicket_ = 1;
    const AnswerMatch* current_ = nullptr;
};

}  // namespace vh
