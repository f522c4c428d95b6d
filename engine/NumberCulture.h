#pragma once
// Number formatting and parsing that never depend on the device's language: "1.5" is written and
// read with a point and no digit grouping whatever locale the process was started in.

namespace engine {

/// Makes the classic ("C") locale the one the C library's number functions and every C++ stream
/// created from now on use, and gives it to the standard streams. Called first thing at boot.
void UseInvariantNumberCulture();

}  // namespace engine
