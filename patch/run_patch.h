#ifndef PATCH_RUN_PATCH_H_
#define PATCH_RUN_PATCH_H_

// d88patch's run, from the command line to its exit status: 0 when the
// command did its job, 1 when it was refused or failed, 2 for a wrong
// command line.
int RunD88Patch(int argc, char** argv);

#endif  // PATCH_RUN_PATCH_H_
