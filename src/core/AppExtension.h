#pragma once

namespace core {

// State a higher layer keeps for the life of the program context (the
// checks' catalogue and rule tables). The context owns it without knowing
// what it is, so the core needs no header of the layer that fills it.
struct AppExtension {
    virtual ~AppExtension() = default;
};

}  // namespace core
