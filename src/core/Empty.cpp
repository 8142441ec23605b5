// Gives every core subsystem at least one translation unit while it has only headers.
namespace winnow {}
