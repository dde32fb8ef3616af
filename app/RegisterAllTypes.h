#pragma once
// Registers every component and data-asset type the program's data files may name.
void RegisterAllTypes();
