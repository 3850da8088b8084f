/*
 * Keeps one row per rule and runs the row whose rule and wire form both fit an arriving package.
 */
#include "core/ReplyTable.h"

#include <utility>

namespace vh {

namespace {

bool hasForm(const APIPackage& p, ReplyTable::Form f) {
    switch (f) {
        case ReplyTable::Form::Any:
            return true;
        case ReplyTable::Form::Pushed:
            return p.isExec();
        case ReplyTable::Form::Answer:
            return !p.isExec();
        case ReplyTable::Form::Collection:
            return p.isCollection();
    }
    return false;
}

}  // namespace

void ReplyTable::on(std::string_view rule, Handler handler, Form form) {
    listens_ = true;
    auto it = rows_.find(rule);
    if (it == rows_.end()) {
        order_.emplace_back(rule);
        rows_.emplace(std::string(rule), Row{form, std::move(handler)});
        return;
    }
    // A repeated rule replaces form and handler together but keeps its first place in order_, so
    // rules() names no rule twice.
    it->second = Row{form, std::move(handler)};
}

bool ReplyTable::dispatch(const APIPackage& package) const {
    const auto& rule = package.rule();
    if (!rule) return false;
    auto it = rows_.find(*rule);
    // An empty handler counts as no row, since calling an empty std::function would throw.
    if (it == rows_.end() || !it->second.run || !hasForm(package, it->second.form)) return false;
    it->second.run(package);
    return true;
}

}  // namespace vh
