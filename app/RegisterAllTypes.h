#pragma once
// Registers every component and data-asset type the program's data files may name. False when a
// registration was refused (a name taken by two types; each is logged): the program cannot start.
[[nodiscard]] bool RegisterAllTypes();
