#pragma once
// The window state the screens keep between requests, for the life of a session. The session holds
// it without knowing its types: each screen's folder defines its own state, which is made at its
// first use and found again by its type, so a type names one screen's state.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace quorvel {

class ScreenStates {
  public:
    // The state of type State, value-initialised at its first use.
    template <class State>
    State& of() {
        return of<State>([] { return std::make_shared<State>(); });
    }

    // The state of type State, made by `make` (giving a std::shared_ptr<State>) at its first use.
    template <class State, class Make>
    State& of(Make make) {
        std::shared_ptr<void>& held = states_[std::type_index(typeid(State))];
        if (!held)
            held = std::shared_ptr<State>(make());
        return *static_cast<State*>(held.get());
    }

  private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace quorvel
