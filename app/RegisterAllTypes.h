#pragma once
#include <span>

// Registers every component and data-asset type the program's data files may name. False when a
// registration was refused (a name taken by two types; each is logged): the program cannot start.
[[nodiscard]] bool RegisterAllTypes();

// Each module's Register...Types(), engine modules first, then the game's: the one list
// RegisterAllTypes walks. A module that adds components or data assets adds its call here.
using TypeRegistration = void (*)();
[[nodiscard]] std::span<const TypeRegistration> ProgramTypeRegistrations();
