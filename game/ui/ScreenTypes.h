#pragma once
// The screens: the page overlay and what starts its sequences, the menu and the consent panel.
void RegisterScreenTypes();
