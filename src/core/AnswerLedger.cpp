/*
 * Pairs incoming packages with recorded requests through one first-in, first-out queue per rule in
 * open_, plus a record in continuing_ for a collection whose rows are spread over pages. A request
 * enters by recordRequest and leaves by takeAnswer; deliver wraps that result in a Delivery, which
 * publishes it through current_ while the package is dispatched. Staleness is only a flag: a
 * superseded request keeps its place in the queue, and its match is refused later by isFor and
 * answer.
 */
#include "core/AnswerLedger.h"

#include <algorithm>
#include <utility>

namespace vh {

namespace {

// Same shared object, whatever pointer each side holds to it.
bool sameOwner(const RequestOwner& a, const RequestOwner& b) {
    // Compares the shared control blocks, which still works after the object has expired. Two
    // empty owners also compare equal, so isOwnedBy tests for expiry first.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

bool RequestTag::isOwnedBy(const RequestOwner& who) const {
    // An expired owner is gone for good; an empty one is nobody's.
    return !owner.expired() && sameOwner(owner, who);
}

bool AnswerMatch::isFor(const RequestOwner& who, std::optional<std::string_view> purpose) const {
    if (tag.stale || !tag.isOwnedBy(who)) return false;
    return !purpose || tag.purpose == *purpose;
}

void AnswerMatch::answer(const APIPackage& package) const {
    if (tag.stale || !tag.handler) return;
    // A tag with a handler but no owner never runs it, since locking an empty weak pointer gives
    // null.
    if (auto keep = tag.owner.lock()) tag.handler(package);
}

AnswerLedger::Delivery::Delivery(AnswerLedger& ledger, std::optional<AnswerMatch> match)
    : ledger_(ledger), match_(std::move(match)), previous_(ledger.current_) {
    // Points into this object's own match_, so the object must not move: copying is deleted, and
    // deliver returns a temporary that is built directly in the caller's variable. Without a match
    // this is null, which hides an outer answer during a nested event.
    ledger_.current_ = match_ ? &*match_ : nullptr;
}

AnswerLedger::Delivery::~Delivery() {
    // Nested deliveries must end in the reverse order of their creation, or current_ is left on a
    // match that is gone.
    ledger_.current_ = previous_;
}

AnswerLedger::Ticket AnswerLedger::recordRequest(std::string_view rule, RequestTag tag) {
    auto it = open_.find(rule);
    if (it == open_.end()) it = open_.emplace(std::string(rule), std::deque<Entry>{}).first;
    auto& waiting = it->second;
    // With 64 waiting, the 65th request pushes out the first.
    if (waiting.size() >= kMaxOutstandingPerRule) waiting.pop_front();
    const Ticket ticket = nextTicket_++;
    waiting.push_back({ticket, std::move(tag)});
    return ticket;
}

std::optional<AnswerMatch> AnswerLedger::takeAnswer(const APIPackage& package) {
    if (package.isExec() || !package.rule()) return std::nullopt;
    const std::string_view rule = *package.rule();
    const bool collection = package.isCollection();
    if (collection && package.totalCollectionCount() < 0) {
        // A later page of the answer under way.
        if (auto going = continuing_.find(rule); going != continuing_.end()) {
            // Copied, because the erase below may destroy the stored match.
            AnswerMatch match = going->second.match;
            // A total of 25 with 10 rows on the first page leaves 15 owed; two more pages of 10
            // bring that to 5, then -5, which ends the answer.
            going->second.rowsOwed -= package.getRowCnt();
            if (going->second.rowsOwed <= 0) continuing_.erase(going);
            return match;
        }
    } else if (collection) {
        // A first page begins another answer: an earlier one left short is over.
        if (auto going = continuing_.find(rule); going != continuing_.end()) {
            continuing_.erase(going);
        }
    }
    auto it = open_.find(rule);
    if (it == open_.end()) return std::nullopt;
    auto& waiting = it->second;
    // The rule is copied and the tag moved out before the pop and the erase, which destroy both
    // sources.
    AnswerMatch match{waiting.front().ticket, it->first, std::move(waiting.front().tag)};
    waiting.pop_front();
    // Rules that are all answered leave nothing behind.
    if (waiting.empty()) open_.erase(it);
    if (collection && package.totalCollectionCount() > package.getRowCnt()) {
        continuing_.insert_or_assign(
            match.rule,
            Continuing{match, int64_t{package.totalCollectionCount()} - package.getRowCnt()});
    }
    return match;
}

AnswerLedger::Delivery AnswerLedger::deliver(const APIPackage& package) {
    return Delivery(*this, takeAnswer(package));
}

bool AnswerLedger::isDeliveringAnswerFor(const RequestOwner& who,
                                         std::optional<std::string_view> purpose) const {
    return current_ && current_->isFor(who, purpose);
}

void AnswerLedger::markStale(std::string_view rule, const RequestOwner& who) {
    auto it = open_.find(rule);
    if (it == open_.end()) return;
    for (auto& entry : it->second) markStale(entry.tag, who);
}

void AnswerLedger::markStale(RequestTag& waiting, const RequestOwner& who) {
    if (waiting.isOwnedBy(who)) waiting.stale = true;
}

void AnswerLedger::clear() {
    // The current match lives in its Delivery, not in these maps, so it survives. nextTicket_ is
    // not reset, which keeps tickets unique.
    open_.clear();
    continuing_.clear();
}

size_t AnswerLedger::outstanding(std::string_view rule) const {
    auto it = open_.find(rule);
    // Stale requests count here, unlike in isAwaiting.
    return it == open_.end() ? 0 : it->second.size();
}

bool AnswerLedger::isAwaiting(std::string_view rule, const RequestOwner& who) const {
    auto it = open_.find(rule);
    if (it == open_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&who](const Entry& entry) {
        return !entry.tag.stale && entry.tag.isOwnedBy(who);
    });
}

}  // namespace vh
