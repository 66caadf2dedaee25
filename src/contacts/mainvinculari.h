#pragma once

// The program's start: signs the user in (the command line's parameter string) and shows the
// contact list, or the contact form for a first contact when there is none. Returns once the
// window is shown; the program then lives in the windows' events.
void Main();
