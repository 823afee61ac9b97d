#ifndef D88CUT_RUN_D88CUT_H_
#define D88CUT_RUN_D88CUT_H_

// One whole run of d88cut: the command line, the pass over the image's disks
// with recognition, and the cut pass of each Disk A. Returns the exit status.
// main only calls it; an in-process caller (a fuzz target) may call it again,
// since every run opens the image afresh in g_image.
int RunD88Cut(int argc, char** argv);

#endif  // D88CUT_RUN_D88CUT_H_
