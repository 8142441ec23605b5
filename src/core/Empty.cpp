// Gives every core subsystem at least one translation unit while it has only headers: a
// translation unit may be empty in C++.
