#pragma once
// When the application is ended from outside (a desktop logout, a kill), no dialog may
// wait for an answer that will never come: the open ones are closed and new ones answer at
// once with their escape answer, so the code that asked goes on to the shutdown.
namespace tobrin {

// true: closes every open dialog (as Esc would) and makes the prompts answer without
// showing anything; false: dialogs are shown again.
void set_dialogs_dismissed(bool dismissed);
bool dialogs_dismissed();

}  // namespace tobrin
