#pragma once

// Registers the save types that data files name ("GameSave").
void RegisterSaveTypes();
