#pragma once

namespace vh {

// What the login screen asks of the character list it opens after logging
// in an account it has just created: a greeting for the new player.
class NewUserGreeter {
  public:
    virtual ~NewUserGreeter() = default;
    virtual void showNewUserMessage() = 0;
};

}  // namespace vh
