#ifndef LS_RUN_LS_H_
#define LS_RUN_LS_H_

// d88ls's run: lists each disk of an image with what recognised it and the
// files the table gives it; returns the exit status.
int RunD88Ls(int argc, char** argv);

#endif  // LS_RUN_LS_H_
