#pragma once

namespace vh {

// The hub as the pop-ups it links reach it, besides its closing call: a
// banner does nothing while another pop-up covers the hub, and the
// tournament list has the hub look at its banner again once the player
// joined a tournament.
class HubHost {
  public:
    virtual ~HubHost() = default;
    virtual bool popUpShown() const = 0;
    virtual void checkTournamentBallon() = 0;
};

}  // namespace vh
