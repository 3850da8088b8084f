#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"

namespace vh {

// What a screen does with the packages that reach it as the reply listener:
// events the server pushes, and answers to requests that named no handler.
// One row per rule; a rule without a row is not acted on. The rows belong
// to the screen that holds the table, so they may reach it directly.
class ReplyTable {
  public:
    // Which wire form a row answers: some rules have an answer and an event
    // of the same name, and only one of them means what the row does.
    enum class Form { Any, Pushed, Answer, Collection };
    using Handler = std::function<void(const APIPackage&)>;

    // The screen holds the reply listener while it is open, rows or not. A
    // row says so too.
    void listen() { listens_ = true; }
    bool listens() const { return listens_; }

    // The row of a rule; a later row of the same rule replaces it.
    void on(std::string_view rule, Handler handler, Form form = Form::Any);

    // Runs the row of the package's rule; false when there is none or it
    // answers another form.
    bool dispatch(const APIPackage& package) const;

    // The rules with a row, in the order they were first given.
    const std::vector<std::string>& rules() const { return order_; }

  private:
    struct Row {
        Form form;
        Handler run;
    };
    std::map<std::string, Row, std::less<>> rows_;
    std::vector<std::string> order_;
    bool listens_ = false;
};

}  // namespace vh
