#ifndef GET_RUN_GET_H_
#define GET_RUN_GET_H_

// d88get's run: writes files of a disk, each exactly as the disk holds it;
// returns the exit status.
int RunD88Get(int argc, char** argv);

#endif  // GET_RUN_GET_H_
