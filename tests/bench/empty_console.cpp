// The bare loop of the wrap timing: a console program that only starts and
// ends, so the ratio leaves out what every program pays to start under Wine.
int main() {
  return 0;
}
