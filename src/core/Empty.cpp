// SPDX-License-Identifier: GPL-3.0-or-later
// Gives every core subsystem at least one translation unit while it has only headers: a
// translation unit may be empty in C++.
