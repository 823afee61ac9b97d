#ifndef PUT_RUN_PUT_H_
#define PUT_RUN_PUT_H_

// d88put's run, from the command line to its exit status: 0 when OUTPUT was
// written, 1 when the put was refused or failed, 2 for a wrong command line.
int RunD88Put(int argc, char** argv);

#endif  // PUT_RUN_PUT_H_
