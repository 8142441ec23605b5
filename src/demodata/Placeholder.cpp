namespace winnow::demodata { }
