#pragma once
// The page overlay and the components that start its sequences.
void RegisterPageTypes();
