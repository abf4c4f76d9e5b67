#pragma once
// Binds an observable object to one thread: a change of one of its properties on any other thread
// is a fault of ours, reported here. The models bind themselves to the main thread, the only one
// that touches them.
#include <functional>

namespace quorvel {

class ObservationRegistrar;

namespace ObservationOwner {

// Binds the registrar's object to the calling thread, for the life of the registrar.
void bindToThisThread(const ObservationRegistrar& registrar);

// Reports the calling thread when it is not the one the registrar's object is bound to: the models'
// entry points call it, so that a read off the main thread shows as a change off it does.
void checkThisThread(const ObservationRegistrar& registrar);

// What a change or an entry point off the bound thread does; null restores the default, which logs the fault
// and, in a debug build, aborts. Tests take it to see the fault.
void onStrayChange(std::function<void()> handler);

}  // namespace ObservationOwner

}  // namespace quorvel
